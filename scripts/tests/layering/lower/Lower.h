/*
 * Declares Lower(), which Tool.cpp reaches by way of LowerSupport.h.
 */
#pragma once

int Lower();
