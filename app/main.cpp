#include <cstdio>

int main() {
    std::puts("marrowick");
    return 0;
}
