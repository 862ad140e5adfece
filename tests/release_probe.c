/* What tests/release_test.sh asks of Windows that Wine's own tools cannot tell:
 *   release_probe hold PATH
 *     opens PATH sharing nothing, as a program that has it open for its own use
 *     would, so that it can be neither moved nor deleted; says "held" on its
 *     standard output once it holds it, and ends when its standard input does.
 *   release_probe front CAPTION TEXT
 *     finds the shown window whose caption begins with CAPTION and one of whose
 *     controls' text begins with TEXT (a message box's text, say), and prints
 *     its place among the shown windows: "topmost" if it stays above windows
 *     that are not, "foreground" if it has the user's input, "first" if no
 *     shown window lies above it.
 *   release_probe click CAPTION BUTTON
 *     clicks the button BUTTON (its text, & and all) of such a window, as the
 *     user would with the mouse, wherever the window lies.
 * Both end with exit code 1 when there is no such window.
 * Built by the test itself (x86_64-w64-mingw32-gcc), with no part of Trasolin. */

#include <stdio.h>
#include <string.h>

#include <windows.h>

static const char* wantedText;
static HWND found;

/* EnumChildWindows' callback: stops at the first control saying wantedText */
static BOOL CALLBACK MatchText(HWND child, LPARAM unused) {
    char text[512];
    (void)unused;
    if (GetWindowTextA(child, text, sizeof text) > 0 && strncmp(text, wantedText, strlen(wantedText)) == 0) {
        found = child;
        return FALSE;
    }
    return TRUE;
}

/* the control whose text begins with TEXT of the highest shown window whose
   caption begins with CAPTION, or NULL */
static HWND FindControl(const char* caption, const char* text) {
    HWND window;
    char title[512];
    wantedText = text;
    /* the shown windows from the top of the Z order down */
    for (window = GetTopWindow(NULL); window != NULL; window = GetWindow(window, GW_HWNDNEXT)) {
        if (!IsWindowVisible(window) || GetWindowTextA(window, title, sizeof title) == 0 ||
            strncmp(title, caption, strlen(caption)) != 0)
            continue;
        found = NULL;
        EnumChildWindows(window, MatchText, 0);
        if (found != NULL) return found;
    }
    fprintf(stderr, "release_probe: no window \"%s\" says \"%s\"\n", caption, text);
    return NULL;
}

static int Front(const char* caption, const char* text) {
    HWND control = FindControl(caption, text), window, above;
    if (control == NULL) return 1;
    window = GetAncestor(control, GA_ROOT);
    above = window;
    do above = GetWindow(above, GW_HWNDPREV);
    while (above != NULL && !IsWindowVisible(above));
    if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) printf("topmost ");
    if (GetForegroundWindow() == window) printf("foreground ");
    if (above == NULL) printf("first ");
    printf("\n");
    return 0;
}

static int Click(const char* caption, const char* button) {
    HWND control = FindControl(caption, button);
    if (control == NULL) return 1;
    PostMessageA(control, BM_CLICK, 0, 0);
    return 0;
}

static int Hold(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "release_probe: cannot open %s: error %lu\n", path, GetLastError());
        return 1;
    }
    puts("held");
    fflush(stdout);
    while (getchar() != EOF) {}
    CloseHandle(file);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "hold") == 0) return Hold(argv[2]);
    if (argc == 4 && strcmp(argv[1], "front") == 0) return Front(argv[2], argv[3]);
    if (argc == 4 && strcmp(argv[1], "click") == 0) return Click(argv[2], argv[3]);
    fputs("usage: release_probe hold PATH | front CAPTION TEXT | click CAPTION BUTTON\n", stderr);
    return 2;
}
