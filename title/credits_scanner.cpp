// credits_scanner.cpp -- stand-in until the credits scanner lands: finds nobody.
#include "title/title.h"

namespace vexmoor {

Credit* credit_list = nullptr;

void scan_credits() {}
void free_credits() {}

}  // namespace vexmoor
