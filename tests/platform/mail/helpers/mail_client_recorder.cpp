// Stands in for the desktop's mail client (as xdg-email, or as $MAILER):
// appends each argument it was given, its length in front ("<length>:<bytes>"),
// to the file $MAIL_RECORD, then exits with the status $MAIL_RECORD_EXIT
// (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* record = std::getenv("MAIL_RECORD");
  const char* status = std::getenv("MAIL_RECORD_EXIT");
  if (!record)
    return 0;
  FILE* file = std::fopen(record, "ab");
  if (!file)
    return 99;
  std::fprintf(file, "start\n");
  for (int i = 1; i < argc; ++i) {
    std::fprintf(file, "%zu:", std::strlen(argv[i]));
    std::fwrite(argv[i], 1, std::strlen(argv[i]), file);
    std::fputc('\n', file);
  }
  std::fclose(file);
  return status ? std::atoi(status) : 0;
}
