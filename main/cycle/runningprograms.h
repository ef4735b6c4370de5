#pragma once
// The user's running processes, read from /proc.

#include "main/cycle/rules/programexclusions.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace skyloom::cycle {

// The processes of this user (the real user id) that /proc lets us read; empty without /proc.
std::vector<RunningProgram> userPrograms();

// For each name that, found as a program on PATH, is a link: the file name it resolves to
// (python3 -> python3.11), so that a program chosen through a link matches however it starts.
QHash<QString, QString> programLinkTargets(const QStringList& names);

} // namespace skyloom::cycle
