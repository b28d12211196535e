#pragma once
// The browser's OpenAL has no extension header. The game asks for each extension at run time
// before using it (and the browser offers none of these), so the names and types it refers to
// are all the web build needs.
#include <AL/al.h>
#include <AL/alc.h>
#include <stdint.h>

#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402
#define ALC_FLOAT_SOFT 0x1406
#define ALC_HRTF_SOFT 0x1992
#define ALC_DEVICE_CLOCK_SOFT 0x1600

typedef int64_t ALCint64SOFT;
typedef ALCdevice*(ALC_APIENTRY* LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean(ALC_APIENTRY* LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum,
                                                                   ALCenum);
typedef void(ALC_APIENTRY* LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
typedef void(ALC_APIENTRY* LPALCGETINTEGER64VSOFT)(ALCdevice* device, ALCenum pname, ALsizei size,
                                                   ALCint64SOFT* values);
