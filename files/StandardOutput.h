// The last step of a program that prints: making sure what it wrote reached its standard output,
// as the GNU tools do before they exit. Output to a full disk, a closed descriptor or a reader
// that went away is otherwise lost without a word and the program still reports success.
#pragma once

// fflush(stdout), remembering why it failed: the C library keeps only the stream's error flag,
// and the report at the close names the reason. For flushes in the middle of a run, such as
// before a line on standard error that must follow what was printed.
void flushStandardOutput();

// Closes standard output and checks standard error. When standard output lost anything, says
// so on standard error ("PROGRAM: write error: REASON") and returns 1 in place of a `status` of 0;
// when standard error lost anything, there is nowhere to say it and the same holds silently.
// Otherwise returns `status`. Nothing may be printed on standard output afterwards.
int closeStandardOutput(const char* program, int status);
