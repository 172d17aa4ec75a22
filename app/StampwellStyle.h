#pragma once

#include <QProxyStyle>

namespace stampwell {

// The toolkit's own style with the window's tooltip timing: a tooltip shows
// after half a second of rest (the toolkit waits 0.7 s).
class StampwellStyle : public QProxyStyle {
public:
    static constexpr int ToolTipWakeUpDelay = 500;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace stampwell
