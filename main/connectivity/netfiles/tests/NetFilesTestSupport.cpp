/*
 * Compares nets through two sorts, points within a net and then whole lines; nets with fewer than
 * two points drop out, and equal lines stay as duplicates.
 */
#include "connectivity/netfiles/tests/NetFilesTestSupport.h"

namespace netfilestest {

QStringList NetTexts(const std::vector<TNetFileNet>& ANets)
{
    QStringList texts;
    for (const TNetFileNet& net : ANets) {
        if (net.Points.size() < 2)
            continue;
        QStringList points;
        for (const TNetFilePoint& point : net.Points)
            points << point.CompName + u':' + point.PinName;
        points.sort();
        texts << net.Name + u'=' + points.join(u' ');
    }
    texts.sort();
    return texts;
}

} // namespace netfilestest
