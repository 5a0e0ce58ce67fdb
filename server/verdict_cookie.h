// verdict_cookie.h -- the page's Post/Redirect/Get: the answer to the form's POST is a redirect to the
// page, and the verdict (with the name typed) rides along in a cookie that the next page shows once and
// removes, so that a reload sends nothing again. The cookie is the browser's own: whatever a client puts
// there is shown, escaped, only to itself.
#pragma once

#include <string>
#include <string_view>

#include "server/page.h"

namespace vexmoor::scores {

// The Set-Cookie value that carries the verdict to the page (for a minute, to this site's pages only).
std::string verdict_cookie(const PageVerdict& verdict);

// The Set-Cookie value that removes it again.
std::string expired_verdict_cookie();

// The verdict in a request's Cookie header; not shown when there is none or it does not read.
PageVerdict read_verdict_cookie(std::string_view cookie_header);

}  // namespace vexmoor::scores
