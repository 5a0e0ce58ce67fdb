// display_rate.cpp -- the X display's refresh rate, asked of the server through XRandR on a connection of
// its own (the library's input thread owns the game's).
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>

#include "shell/shell.h"

namespace vexmoor {

namespace {

// A mode's refresh rate in hertz: pixels per second over pixels per frame; 0 when it does not say.
double mode_rate(const XRRModeInfo& mode)
{
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) lines *= 2;
    if (mode.modeFlags & RR_Interlace) lines /= 2;
    if (mode.hTotal == 0 || lines == 0) return 0;
    return double(mode.dotClock) / (double(mode.hTotal) * lines);
}

// The refresh rate of the mode a CRTC shows; 0 when the CRTC is off or its mode is not listed.
double crtc_rate(Display* display, XRRScreenResources* resources, RRCrtc crtc)
{
    XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, crtc);
    if (!info) return 0;
    double rate = 0;
    for (int i = 0; i < resources->nmode; i++)
        if (resources->modes[i].id == info->mode) rate = mode_rate(resources->modes[i]);
    XRRFreeCrtcInfo(info);
    return rate;
}

// The primary output's CRTC, else 0.
RRCrtc primary_crtc(Display* display, XRRScreenResources* resources, Window root)
{
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary == None) return 0;
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, primary);
    if (!output) return 0;
    const RRCrtc crtc = output->crtc;
    XRRFreeOutputInfo(output);
    return crtc;
}

double screen_rate(Display* display)
{
    int event_base = 0;
    int error_base = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base)) return 0;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) return 0;
    double rate = 0;
    if (const RRCrtc crtc = primary_crtc(display, resources, root)) rate = crtc_rate(display, resources, crtc);
    for (int i = 0; i < resources->ncrtc && rate <= 0; i++) rate = crtc_rate(display, resources, resources->crtcs[i]);
    XRRFreeScreenResources(resources);
    return rate;
}

}  // namespace

int display_refresh_rate()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return UNKNOWN_REFRESH_RATE;
    const double rate = screen_rate(display);
    XCloseDisplay(display);
    return rate >= 1 && rate <= MAX_FRAME_LIMIT ? static_cast<int>(std::lround(rate)) : UNKNOWN_REFRESH_RATE;
}

}  // namespace vexmoor
