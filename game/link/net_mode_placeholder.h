// Placeholder for the link-error mode until it lands: it does nothing.
#pragma once

class MlTask;

MlTask* CNetErrorModeCreate(MlTask* parent);
