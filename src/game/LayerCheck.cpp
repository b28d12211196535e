// The program of the layer checks: each links one game library whole against the libraries it
// declares, so that the link itself shows whether the library calls into a higher one.
int main() {
    return 0;
}
