#pragma once

// Access database files (.mdb/.mde/.accdb) as databases: a read-only SQLite copy of every user
// table, read through libmdb and kept like the workbook copies. Text columns compare without
// regard to case, as the Access engine did. A database password is checked before anything is
// read or a kept copy is served.

#include "database/library/core/DBConnection.h"

#include <QByteArray>

// The password is missing or wrong; the login asks for it (never part of the message).
MRL_DECLARE_EXCEPTION(EDBPasswordRequired, EDatabaseError)

// True when the file starts like an Access database (page 0 of the Jet or later formats).
bool IsAccessDatabaseFile(const String& FileName);

// The copy's file name, made or renewed first. Raises EDBPasswordRequired when the database
// has a password other than Password, EDBNotADatabase when the file is empty, no Access file or
// cannot be read, EDatabaseError naming the file on every other failure.
String ImportedAccessDatabase(const String& FileName, const String& Password);

// The header region of page 0 is scrambled with a fixed key; one call scrambles, the next one
// restores it.
void ScrambleJetHeader(QByteArray& Page0);
// The password field of an unscrambled page 0 (Jet 4 and later) is masked with the creation
// date; the call is its own inverse.
void MaskJetPassword(QByteArray& Page0);
