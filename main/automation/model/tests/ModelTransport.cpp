/*
 * Hands the bus environment to googletest during static initialisation, before main runs.
 */
#include "automation/model/tests/ModelTransport.h"

namespace {

const ::testing::Environment* const BusEnvironment =
    ::testing::AddGlobalTestEnvironment(new modeltest::TModelBusEnvironment);

} // namespace
