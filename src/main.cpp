#include "Smekhoskop.h"

int main() {
    Platform::TApplication Application;
    StartUp(Application);
    return Application.Run();
}
