// Command ids of the main frame's tool bars and keys.
#pragma once

enum : int {
  CM_DAILYRECORD = 226,
  CM_REGISTRATION = 227,
  CM_RECEIPT = 228,
  CM_SETTINGS = 230,
  CM_POINTSMEMO = 231,
  CM_HEALTHCENTRE = 233,
  CM_SEARCH = 235,
  CM_CHARTPRINT = 265,
  CM_TABLE = 266,
  CM_LABDATA = 275,
  CM_HELP = 276,
  CM_HISTORY = 278,
  CM_MONTHCHANGE = 282,
  CM_SEND = 283,
  CM_MINIMIZE = 284,
  CM_TALLY = 285,
  CM_MEMO = 293,
  CM_MISC = 304,
};
