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
inline int LastClaimCode = 0;

// Sets ElectronicClaimMode for a scope and puts the previous value back, so
// a run that ends early (or a test) never leaves the mode behind.
class ScopedElectronicClaimMode {
public:
  ScopedElectronicClaimMode() : previous_(ElectronicClaimMode) { ElectronicClaimMode = 1; }
  ~ScopedElectronicClaimMode() { ElectronicClaimMode = previous_; }
  ScopedElectronicClaimMode(const ScopedElectronicClaimMode&) = delete;
  ScopedElectronicClaimMode& operator=(const ScopedElectronicClaimMode&) = delete;

private:
  int previous_;
};
