// The program's mutable globals, family by family, as the tests see them. A
// test changes a family only through that family's scoped guard, which puts
// it back; the test programs' main takes a fingerprint of every family before
// each test and fails the test that leaves one changed, naming the guard to
// use. A family registers itself at namespace scope:
//
//   const GlobalFamily kSettings{"Settings", "ScopedSettings", [] { return Bytes(Settings); }};
#pragma once

#include <cstring>
#include <string>
#include <vector>

struct GlobalFamily {
  using Fingerprint = std::string (*)();
  GlobalFamily(const char* name, const char* guard, Fingerprint fingerprint);

  const char* name;
  const char* guard;
  Fingerprint fingerprint;
};

// Every family registered in this test program.
const std::vector<const GlobalFamily*>& GlobalFamilies();

// The bytes of a plain value, for a fingerprint.
template <class T>
std::string Bytes(const T& value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}
