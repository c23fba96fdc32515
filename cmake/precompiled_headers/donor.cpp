// Compiled only so that its target carries the precompiled headers that other targets of its kind reuse.
int main() { return 0; }
