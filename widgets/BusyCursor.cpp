/*
 * Pushes a wait cursor on Qt's override stack and pops it, so scopes nest.
 */
#include "widgets/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace rtl {

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace rtl
