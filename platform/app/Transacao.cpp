#include "app/Transacao.h"

#include "app/Conexao.h"

namespace nrw {

TnTransacao::TnTransacao(TnDMConexao &conexao) : conexao_(conexao) {
  conexao_.CommitAll(1);
  conexao_.StartTransaction(1, false, false);
}

TnTransacao::~TnTransacao() {
  if (!aberta_)
    return;
  try {
    Confirmar();
  } catch (...) {
    // the error that ended the block is what the caller sees
  }
}

void TnTransacao::Confirmar() {
  aberta_ = false;
  try {
    conexao_.Commit(1);
  } catch (...) {
    try {
      conexao_.Rollback(1);
    } catch (...) {
    }
    throw;
  }
}

} // namespace nrw
