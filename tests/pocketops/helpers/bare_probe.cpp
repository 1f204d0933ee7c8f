// Bound to libPocketops.so but referring to none of its exports, as the
// program is until its commands use them.
int main() {
  return 0;
}
