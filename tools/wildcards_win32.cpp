// Windows hands a program its command line unexpanded; set before the program
// starts, this has the C runtime expand wildcards in the arguments
// (trasolin-convert *.CSV) as Windows programs do.
extern "C" {
int _dowildcard = -1;
}
