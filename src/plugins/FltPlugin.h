/* The filter plug-in interface: a shared library exporting these entry
 * points (by their plain names, C linkage) contributes one filter.
 *
 * Texts crossing the interface are zero-terminated GB18030 strings. Texts a
 * plug-in returns stay owned by it until its next call; the host copies them
 * at once. The host calls one entry point at a time, from one thread.
 *
 * Order of calls:
 *  1. load the library (the plug-in creates its one filter object);
 *  2. bind FltExecute, FltDebug, FltOpen, FltPrepare, GetFilterStr,
 *     SetFilterStr, FltSetBChipF, FltSetBChipD, FltSetTeamVs, SetFltStatFunc
 *     (SetFltStatFunc is called at once); without FltExecute the older
 *     generation ZcExecute, ZcDebug, ZcOpen, ZcPrepare instead;
 *  3. settings dialog: FltSetTeamVs, SetFilterStr(settings), FltOpen(owner);
 *     when it answers true, GetFilterStr gives the new settings;
 *  4. before a run: SetFilterStr(settings), FltPrepare;
 *  5. per single bet: FltSetBChipF(packed) or FltSetBChipD(digits), then
 *     FltExecute(bet text): 0 the bet passes, 1 it fails;
 *  6. to explain a bet: the same bet call, then FltDebug(record, text, listAll);
 *  7. unload (the plug-in destroys its filter object).
 *
 * FltInterfaceVersion (optional) names the generation of entry points the
 * plug-in implements: QDG_FLT_INTERFACE_VERSION for the Flt* ones, 1 for the
 * older Zc* ones. The host refuses a generation it does not know; a plug-in
 * without the entry point is read by what it exports.
 */
#ifndef QDG_FLT_PLUGIN_H
#define QDG_FLT_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QDG_FLT_INTERFACE_VERSION 2
#define QDG_FLT_INTERFACE_OLDER 1

#define QDG_DEBUG_CONDITION_SIZE 512
#define QDG_DEBUG_VALUE_SIZE 128
#define QDG_DEBUG_NAME_SIZE 128
#define QDG_DEBUG_NOTE_SIZE 4096

/* One line of an explanation: the condition as the dialog shows it, its value
 * for the bet, and 0 met, 1 failed at the base level, 2 at both levels. */
typedef struct QdgOneDebugResult {
    char Condition[QDG_DEBUG_CONDITION_SIZE];
    char Value[QDG_DEBUG_VALUE_SIZE];
    int32_t State;
} TOneDebugResult;

/* How the filter judged one bet. The host owns the record and its line
 * buffer (ItemCapacity lines at Items); the plug-in fills at most that many
 * and sets ItemCount to the number it filled. */
typedef struct QdgDebugResult {
    char FilterName[QDG_DEBUG_NAME_SIZE];
    TOneDebugResult* Items;
    int32_t ItemCount;
    int32_t ItemCapacity;
    char Note[QDG_DEBUG_NOTE_SIZE]; /* only the older generation fills it */
    int32_t BaseErrors;
    int32_t SuperErrors;
    int32_t Outcome; /* 0 the bet passes, above 0 it fails */
} TDebugResult;

/* The host's filter assistant, for a plug-in's settings dialog: caption,
 * statistics parameter, help context; the accepted range "lower~upper", or ""
 * when cancelled. The text stays valid until the next call. */
typedef const char* (*FltStatFunc)(const char* caption, const char* params, int32_t helpContext);

/* Current generation. */
typedef int32_t (*TFltInterfaceVersion)(void);
typedef const char* (*TGetFilterName)(void);
typedef const char* (*TGetVersion)(void);
typedef const char* (*TGetAuthor)(void);
typedef const char* (*TGetFilterStr)(void);
typedef void (*TSetFilterStr)(const char* settings);
/* `owner` is the host's top-level window (a QWidget*), or null. */
typedef uint8_t (*TFltOpen)(void* owner);
typedef uint8_t (*TFltPrepare)(void);
/* 8 bytes, position 1 first: the bit set of the codes (packed), or the code 0..3 (digits). */
typedef void (*TFltSetBChipF)(const uint8_t* packed);
typedef void (*TFltSetBChipD)(const uint8_t* digits);
typedef int32_t (*TFltExecute)(const char* bet);
typedef void (*TFltDebug)(TDebugResult* record, const char* bet, uint8_t listAll);
typedef void (*TSetFltStatFunc)(FltStatFunc func);
typedef void (*TFltSetTeamVs)(const char* fixtures);
/* Function plug-ins answer this in place of GetFilterName. */
typedef const char* (*TGetFuncName)(void);

/* Older generation, bound only when FltExecute is missing. */
typedef int32_t (*TZcExecute)(const char* bet);
typedef const char* (*TZcDebug)(const char* bet, uint8_t listAll);
typedef uint8_t (*TZcOpen)(void* owner);
typedef uint8_t (*TZcPrepare)(void);

#ifdef __cplusplus
}
#endif

#endif /* QDG_FLT_PLUGIN_H */
