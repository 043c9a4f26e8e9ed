#include <iostream>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  quimbly::AppOptions options;
  if (auto code = quimbly::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;
  return quimbly::RunApp(options);
}
