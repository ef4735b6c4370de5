/*
 * Declares store(), which panel.cpp and shell.cpp both include and call.
 */
#pragma once
int store();
