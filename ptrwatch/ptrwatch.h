#pragma once
/* PtrWatch: tells one X11 window when the pointer leaves a rectangle or comes
   back to the screen edge beside it, and when an arrow key is pressed with
   Ctrl or Alt. The host feeds the two hook procedures with its pointer and
   key events; they never consume an event and always return 0, so the host
   passes every event on itself.

   A message is a ClientMessage of type "_PTRWATCH_MESSAGE", format 32, with
   data.l[0] the message number (1066, 1067, 1069 to 1072) and data.l[1],
   data.l[2] the two message parameters (both 0). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The record of a pointer event: the pointer's screen position first. */
typedef struct PtrWatchPointerRecord {
  int32_t x;
  int32_t y;
} PtrWatchPointerRecord;

/* The record of a key event: the key number first (Right 39, Left 37, Up 38,
   Down 40, numeric pad 6 102, 4 100, 8 104, 2 98). */
typedef struct PtrWatchKeyRecord {
  uint32_t vkCode;
} PtrWatchKeyRecord;

/* Stores the target window and the screen size; returns 1. */
int32_t SetHandleAndScreenRes(unsigned long window, int16_t screenWidth, int16_t screenHeight);
/* Stores the rectangle (screen pixels) and tests the last pointer position. */
void SetCurrentBoundingRect(int32_t left, int32_t top, int32_t width, int32_t height);
/* The pointer hook: `record` is the address of a PtrWatchPointerRecord (a
   null address is passed on unread). Returns 0. */
intptr_t PtrWatchHookProc(int32_t code, uintptr_t param, intptr_t record);
/* The key hook: `record` is the address of a PtrWatchKeyRecord. Returns 0. */
intptr_t PtrWatchHookKeyProc(int32_t code, uintptr_t param, intptr_t record);

/* Exported for hosts that look for it; the library never uses it. */
extern int32_t nPtrWatch;

#ifdef __cplusplus
}
#endif
