// A loadable library standing in for an edition's resource library in the tests.
extern "C" __attribute__((visibility("default"))) int MrlTestEditionNumber()
{
    return 4;
}
