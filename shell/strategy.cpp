// strategy.cpp -- what each screen-update strategy asks of the display: how many video pages it draws on.
#include "shell/shell.h"

namespace vexmoor {

int video_pages_for(AnimationMethod method)
{
    switch (method) {
    case METHOD_PAGE_FLIPPING:
    case METHOD_SYNCED_FLIPPING: return 2;
    case METHOD_TRIPLE_BUFFERED: return 3;
    default: return 0;
    }
}

}  // namespace vexmoor
