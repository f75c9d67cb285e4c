// A file a page links, compared with its server copy while the page goes up.
#pragma once

#include <string>

namespace quorrel {

// While Upload runs and the site's server is reachable, the linked file (a full
// local path, found `levels` folders above where the link points) is compared once
// per site with its server copy: a missing or older server copy is offered for
// upload. The link checker's result: `levels`, -1 when the user declined to upload a
// file the server lacks, -2 when the server spells the name in another letter case.
int CompareLinkWithServer(const std::string& path, int levels);

}  // namespace quorrel
