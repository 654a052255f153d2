// A timestamped trace of the program's start, for finding where the time goes
// between the launch and the first fix shown. Off unless DRAVONA_TRACE is set
// in the environment: "1" (or any value that names no file) writes to
// stderr, a path appends to that file. Each line gives the milliseconds since
// the process began, the thread, and the mark. When off a mark costs one load
// of a flag; marks are placed at moments that happen once (or once per
// first-of-a-kind), never per fix.
#pragma once

namespace platform {

bool Tracing();
// Writes the mark when tracing; safe from any thread.
void TraceMark(const char* what);
// As TraceMark, only the first time this flag is passed (the flag is the
// caller's own static, so "the first RMC" is marked once per process; each
// flag belongs to one thread).
void TraceOnce(bool& done, const char* what);

}  // namespace platform
