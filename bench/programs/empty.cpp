// The floor of the request timing: a C++ program that does nothing.
int main() { return 0; }
