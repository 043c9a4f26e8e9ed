#pragma once
// Opens an external link (a store page) in the system's browser or store app.
#include <string>

namespace engine {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the link was refused or could not be opened.
  virtual bool Open(const std::string& url) = 0;
};

// True for an http or https URL without spaces or control characters: the only links handed
// to the system (never a file, a program or a shell command).
bool IsWebUrl(const std::string& url);

}  // namespace engine
