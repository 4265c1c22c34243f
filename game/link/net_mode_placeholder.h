// Placeholder for the link's mode tasks until the link lands: the
// negotiation asks the root for the next mode at once; the link error
// screen does nothing.
#pragma once

class MlTask;

MlTask* CNetNegotiationCreate(MlTask* parent);
MlTask* CNetErrorModeCreate(MlTask* parent);
