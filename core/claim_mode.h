// The program-wide mode of the electronic claim runs. While it is set, the
// shared table slots carry the claim codes of the slot they share, and every
// fee-code look-up leaves its nine-digit claim code in LastClaimCode for the
// claim writer that made it.
#pragma once

inline int ElectronicClaimMode = 0;

// The payer kinds of a claim run.
enum ClaimKindCode : int {
  kClaimNone = 0,
  kClaimShaho = 1,
  kClaimKokuho = 2,
  kClaimRosai = 3,
  kClaimKouki = 4,
  kClaimKokuhoKouki = 5,  // 国保 and 後期高齢 in one file
  kClaimPrescription = 6,
};

// The claim code of the fee code last found by ConstPoints while
// ElectronicClaimMode was set; a look-up that fails leaves it as it was.
// Each thread has its own: a claim run builds and writes receipts on a few
// threads at once, and each reads the code of its own look-up.
inline thread_local int LastClaimCode = 0;

// Sets ElectronicClaimMode for a scope and puts the previous value back, so
// a run that ends early (or a test) never leaves the mode behind.
class ScopedElectronicClaimMode {
public:
  // The mode is written only where it changes: the threads of a claim run,
  // which set it around their look-ups while it is set already, only read it.
  ScopedElectronicClaimMode() : previous_(ElectronicClaimMode) {
    if (ElectronicClaimMode != 1) ElectronicClaimMode = 1;
  }
  ~ScopedElectronicClaimMode() {
    if (ElectronicClaimMode != previous_) ElectronicClaimMode = previous_;
  }
  ScopedElectronicClaimMode(const ScopedElectronicClaimMode&) = delete;
  ScopedElectronicClaimMode& operator=(const ScopedElectronicClaimMode&) = delete;

private:
  int previous_;
};
