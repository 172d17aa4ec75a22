/*
 * Answers one style hint itself, the tooltip delay in milliseconds, and passes every other hint to
 * the base class.
 */
#include "app/StampwellStyle.h"

namespace stampwell {

int StampwellStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return ToolTipWakeUpDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace stampwell
