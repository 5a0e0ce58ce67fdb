// pack.h -- packs the workshop's objects into one data file with the library's dat tool.
#pragma once

#include <string>
#include <vector>

#include "workshop.h"

namespace vexmoor::databuild {

// Runs dat (the path of the tool) to build output from the objects in index order, stripped of the
// grabber's extra information. The file is built beside output and moved into place only when complete.
bool pack_datafile(const std::string& dat_tool, const std::vector<PackedObject>& objects,
                   const std::string& output, std::string& error);

}  // namespace vexmoor::databuild
