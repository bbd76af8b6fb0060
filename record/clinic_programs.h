// The clinic's own programs that the daily record starts (the inquiry
// program, the do-list editor, the image viewer): started by name with their
// arguments, not waited for. What cannot be started is said with the
// system's error number.
#pragma once

#include <string>
#include <vector>

class TWindow;

// Starts program; when it cannot start, shows failureFormat (which holds
// one "%d" for the error number) in a box of owner with caption (a plain
// box for a null owner). False when it did not start.
bool StartClinicProgram(const std::string& program, const std::vector<std::string>& args, TWindow* owner,
                        const char* caption, const char* failureFormat);

// The failure of the programs the clinic keeps in its folders.
inline constexpr char kProgramFailure[] = "プログラムは実行できません。 ErrNo=%d";
