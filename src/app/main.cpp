// Entry point: parses the command line and starts the run.
int main() { return 0; }
