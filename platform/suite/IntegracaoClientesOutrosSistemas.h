#pragma once
// The suite's integration of its clients with other systems, as far as the
// reports need it: whether this database is an integrated one.
//
// EhBaseIntegrada is a process-wide flag, false unless something sets it (the
// tests do, through SetBaseIntegrada). It does not read the database: which
// databases count as integrated, and what the integration itself does, lie
// outside these reports. The variable-services list reads it once per run to
// choose its sign rule for discounts.
namespace nrw {

class TnIntegracaoClientesOutrosSistemas {
public:
  static bool EhBaseIntegrada();
  static void SetBaseIntegrada(bool integrada);
};

} // namespace nrw
