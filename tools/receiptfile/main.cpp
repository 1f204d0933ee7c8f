// receiptfile: saves and loads receipt files through the receipt's own file
// unit, from the command line. See tools/README.md.
#include "platform/classlib/windows/application.h"
#include "receipt/receipt_file.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int Usage() {
  std::cerr << "usage: receiptfile save PATH < BYTES\n"
               "       receiptfile load PATH > BYTES\n";
  return 2;
}

int Save(const std::string& path) {
  std::ostringstream bytes;
  // Copies the raw buffer, so whitespace and newlines survive. Empty input sets failbit on the
  // stream, but str() still returns an empty string to save.
  bytes << std::cin.rdbuf();
  SaveReceiptFile(path, std::move(bytes).str());
  std::cout << "Saved " << path << "\n";
  return 0;
}

int Load(const std::string& path) {
  const std::string bytes = LoadReceiptFile(path);
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the test so that a failed write of buffered bytes shows up as exit status 1.
  std::cout.flush();
  return std::cout ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc != 3)
    return Usage();
  const std::string command = argv[1];
  // Past this check, anything that is not "save" must be "load", which the choice below relies on.
  if (command != "save" && command != "load")
    return Usage();
  try {
    return command == "save" ? Save(argv[2]) : Load(argv[2]);
  } catch (const EReceiptTooLarge& notice) {
    std::cerr << notice.Message() << "\n";
  } catch (const Exception& error) {
    std::cerr << ErrorReportText(error.Message()) << "\n";
  }
  // Reached only after a caught exception; usage errors return 2 instead.
  return 1;
}
