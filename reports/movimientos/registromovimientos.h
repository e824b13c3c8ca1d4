#pragma once
// The menu commands of the article movement, order, article master and company reports.

void RegistrarReportesMovimientos();
