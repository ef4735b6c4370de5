/*
 * Declares panel(), whose value shell.cpp adds to that of store().
 */
#pragma once
int panel();
