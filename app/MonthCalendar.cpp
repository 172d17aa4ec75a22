/*
 * Converts between the date picked in the calendar and a count of days, both ways through one
 * fixed base date.
 */
#include "app/MonthCalendar.h"

#include <cmath>

namespace stampwell {

namespace {
const QDate& epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}
}  // namespace

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setSelectionMode(QCalendarWidget::SingleSelection);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
}

double MonthCalendar::dateValue() const
{
    return static_cast<double>(daysOfDate(selectedDate())) + timeOfDay_;
}

void MonthCalendar::setDateValue(double value)
{
    // Truncation goes toward zero: 45000.75 selects day 45000, and -1.25 selects day -1, the day
    // before the base date.
    const double days = std::trunc(value);
    setSelectedDate(dateOfDays(static_cast<long long>(days)));
}

QDate MonthCalendar::dateOfDays(long long days)
{
    return epoch().addDays(days);
}

long long MonthCalendar::daysOfDate(const QDate& date)
{
    return epoch().daysTo(date);
}

}  // namespace stampwell
