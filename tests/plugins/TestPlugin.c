/* A filter plug-in for the host's tests, in C against the interface header:
 * "E|min-max" (optional), then the codes whose bets fail when one stands at
 * position 1 (for example "03"). PLUGIN_GENERATION 1 exports the current entry
 * points, 2 only the older ones, 0 neither execute, 3 neither execute nor the
 * settings entry points (a library the manager must refuse), 4 a function
 * plug-in whose RunApp appends 33333333 to the result file. Generation 1
 * names its interface version, 5 is generation 1 naming one the host does
 * not know, 6 exports both generations and names the older one. Generation 1
 * also takes the host's statistics callback and calls it from FltOpen. */
#include "plugins/FltPlugin.h"

#include <stdio.h>
#include <string.h>

#ifndef PLUGIN_GENERATION
#define PLUGIN_GENERATION 1
#endif

#define EXPORT __attribute__((visibility("default")))
/* Not every build uses every helper. */
#define MAYBE_UNUSED __attribute__((unused))

static char settings[4096];
static char codes[16];
static int tolOn, tolMin, tolMax;
MAYBE_UNUSED static uint8_t current[8];
MAYBE_UNUSED static char note[256];

EXPORT const char* GetFilterName(void) {
    return "首位插件";
}
EXPORT const char* GetVersion(void) {
    return "1.0";
}
EXPORT const char* GetAuthor(void) {
    return "tests";
}
#if PLUGIN_GENERATION != 3
EXPORT const char* GetFilterStr(void) {
    return settings;
}
EXPORT void SetFilterStr(const char* text) {
    snprintf(settings, sizeof settings, "%s", text ? text : "");
}
#endif

MAYBE_UNUSED static int Prepare(void) {
    const char* line = settings;
    tolOn = 0;
    if ((line[0] == 'E' || line[0] == 'e') && line[1] == '|') {
        if (sscanf(line + 2, "%d-%d", &tolMin, &tolMax) != 2) return 0;
        tolOn = 1;
        line = strpbrk(line, "\r\n;");
        if (!line) return 0;
        while (*line == '\r' || *line == '\n' || *line == ';' || *line == '\a')
            ++line;
    }
    /* The codes, at most a few; longer lines are cut. */
    size_t n = strcspn(line, "\r\n;");
    if (n >= sizeof codes) n = sizeof codes - 1;
    memcpy(codes, line, n);
    codes[n] = 0;
    return codes[0] != 0;
}

MAYBE_UNUSED static int Fails(const char* bet) {
    return strchr(codes, bet[0]) != NULL;
}

MAYBE_UNUSED static int Stage(int count) {
    if (!tolOn) return count > 0;
    if (count >= tolMin && count <= tolMax) return 0;
    return 1;
}

#if PLUGIN_GENERATION == 1 || PLUGIN_GENERATION == 5 || PLUGIN_GENERATION == 6
EXPORT int32_t FltInterfaceVersion(void) {
    return PLUGIN_GENERATION == 1 ? QDG_FLT_INTERFACE_VERSION : PLUGIN_GENERATION == 6 ? QDG_FLT_INTERFACE_OLDER : 99;
}
#endif

#if PLUGIN_GENERATION == 1 || PLUGIN_GENERATION == 5 || PLUGIN_GENERATION == 6
EXPORT uint8_t FltPrepare(void) {
    return (uint8_t)Prepare();
}
EXPORT void FltSetBChipF(const uint8_t* packed) {
    memcpy(current, packed, 8);
}
EXPORT int32_t FltExecute(const char* bet) {
    /* The packed bet and the text agree: position 1's bit is the first code. */
    char first = (char)('0' + (current[0] == 1 ? 0 : current[0] == 2 ? 1 : current[0] == 4 ? 2 : 3));
    if (first != bet[0]) return 1;
    return Stage(Fails(bet));
}
EXPORT void FltDebug(TDebugResult* record, const char* bet, uint8_t listAll) {
    int failed = Fails(bet);
    snprintf(record->FilterName, sizeof record->FilterName, "首位插件");
    record->ItemCount = 0;
    record->BaseErrors = failed;
    record->SuperErrors = 0;
    if ((failed || listAll) && record->ItemCapacity > 0) {
        TOneDebugResult* line = &record->Items[record->ItemCount++];
        snprintf(line->Condition, sizeof line->Condition, "%s", codes);
        snprintf(line->Value, sizeof line->Value, "%c", bet[0]);
        line->State = failed;
    }
    record->BaseErrors = Stage(failed);
    record->Outcome = record->BaseErrors;
}
#endif
#if PLUGIN_GENERATION == 1
/* The statistics callback: a dialog of settings "STAT|caption|params" asks
 * the host and keeps "ANSWER:" and the answer; "STAT|BAD" passes a caption
 * that is not GB18030. Any other settings: no dialog. */
static FltStatFunc statFunc;
EXPORT void SetFltStatFunc(FltStatFunc func) {
    statFunc = func;
}
EXPORT uint8_t FltOpen(void* owner) {
    (void)owner;
    static char caption[4096];
    if (!statFunc || strncmp(settings, "STAT|", 5) != 0) return 0;
    const char* answer;
    if (strcmp(settings + 5, "BAD") == 0) {
        answer = statFunc("\x81\x20", "", 7);
    } else {
        const char* bar = strchr(settings + 5, '|');
        if (!bar) return 0;
        snprintf(caption, sizeof caption, "%.*s", (int)(bar - settings - 5), settings + 5);
        answer = statFunc(caption, bar + 1, 7);
    }
    snprintf(settings, sizeof settings, "ANSWER:%s", answer ? answer : "(null)");
    return 1;
}
#endif

#if PLUGIN_GENERATION == 2 || PLUGIN_GENERATION == 3 || PLUGIN_GENERATION == 6
EXPORT uint8_t ZcPrepare(void) {
    return (uint8_t)Prepare();
}
EXPORT int32_t ZcExecute(const char* bet) {
    return Stage(Fails(bet));
}
EXPORT const char* ZcDebug(const char* bet, uint8_t listAll) {
    (void)listAll;
    snprintf(note, sizeof note, "首位 %c：%s", bet[0], Fails(bet) ? "滤除" : "保留");
    return note;
}
#endif

#if PLUGIN_GENERATION == 4
EXPORT const char* GetFuncName(void) {
    return "追加插件";
}
EXPORT void RunApp(const char* file, void* owner) {
    (void)owner;
    FILE* f = fopen(file, "ab");
    if (!f) return;
    fputs("33333333\r\n", f);
    fclose(f);
}
#endif
