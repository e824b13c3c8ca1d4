#pragma once
// The menu commands of the voucher analyses (called once at start-up by the reports'
// registration).

void RegistrarAnalisis();
