#pragma once

#include <QCalendarWidget>

namespace stampwell {

// The month calendar: one picked date, plus the time of day its value
// carries, which setting a new date keeps.
class MonthCalendar : public QCalendarWidget {
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // Days since 30 December 1899, with the kept time of day as fraction.
    double dateValue() const;
    // Takes the whole days of `value`; the time of day held stays.
    void setDateValue(double value);

    static QDate dateOfDays(long long days);
    static long long daysOfDate(const QDate& date);

private:
    double timeOfDay_ = 0.0;
};

}  // namespace stampwell
