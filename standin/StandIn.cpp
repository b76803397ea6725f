/*
 * Builds the device in the order of its members, so that `traffic`, the services that `session`
 * uses and the vehicle exist before whatever refers to them, and starts the services only once all
 * are built.
 */
#include "standin/StandIn.h"

namespace standin
{

CStandIn::CStandIn(const Settings& deviceSettings)
    : settings(deviceSettings), traffic(settings.moduleType, settings.serialNumber, settings.keepRequests),
      application(traffic, settings), configuration(traffic, settings), reprogramming(traffic, settings),
      identification(traffic, settings), session(traffic, settings, configuration, reprogramming),
      vehicle(settings.keepRequests), pdu(traffic, settings, vehicle)
{
    application.Start();
    configuration.Start();
    reprogramming.Start();
    identification.Start();
    session.Start();
    pdu.Start();
}

} // namespace standin
