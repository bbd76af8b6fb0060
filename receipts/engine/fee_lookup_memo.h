// The fee-code points of one receipt build, each (code, variant) looked up
// once: a build asks the same dozen codes of const.cst many times over, and
// every look-up walks the table from its first record.
//
// The memo holds only while one build runs: the engine opens it at the start
// of a build (empty) and closes it at the end, so a table loaded or edited
// between builds is always read afresh, and a look-up outside a build goes
// straight to the table. It also forgets everything whenever the build has
// put a box or a question to the user (the caller passes the count of those),
// since whatever answers may load the tables again.
//
// A hit gives back exactly what the table's look-up gave: a code the table
// lacks is never kept, so it is looked up (and told) each time; in the
// electronic claim mode the claim code that look-up left in LastClaimCode is
// left there again.
#pragma once

#include <cstdint>

class FeeLookupMemo {
public:
  // Empties the memo and keeps look-ups from here on; hostCalls is the
  // count of boxes and questions so far.
  void Open(int hostCalls);
  void Close() { open_ = false; }
  // ConstPoints(code, variant).
  int Points(const char* code, int variant, int hostCalls);
  // JtPoints(index, variant).
  int JudgementPoints(int index, int variant, int hostCalls);

  // Open for a scope: a build that returns early leaves nothing open.
  class Scope {
  public:
    Scope(FeeLookupMemo& memo, int hostCalls) : memo_(memo) { memo_.Open(hostCalls); }
    ~Scope() { memo_.Close(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    FeeLookupMemo& memo_;
  };

private:
  // A code of up to 15 bytes, NUL-padded; the judgement fees by their
  // index under a kind of their own.
  struct Key {
    uint64_t text[2];
    int variant;
    bool judgement;
    bool operator==(const Key& k) const {
      return text[0] == k.text[0] && text[1] == k.text[1] && variant == k.variant && judgement == k.judgement;
    }
  };
  struct Entry {
    Key key;
    int points;
    int claimCode;
    bool claimKnown;  // looked up in the claim mode: claimCode is its code
  };
  // A build asks some twenty codes; one past these goes to the table.
  static constexpr int kCapacity = 48;

  template <typename LookUp>
  int Remembered(const Key& key, int hostCalls, LookUp lookUp);

  Entry entries_[kCapacity];
  int count_ = 0;
  int hostCalls_ = 0;
  bool open_ = false;
};
