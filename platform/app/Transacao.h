#pragma once
// A read-write transaction of connection 1 for one block of work that keeps
// what it did on every way out. Opening it commits what is pending first.
// Confirmar at the end commits and raises what the commit raised; leaving
// without it (an error ended the block) commits what was done so far and
// drops a failure of that commit: the error that left is the one the caller
// sees. A commit that fails is rolled back, so no transaction stays open.
//
//   TnTransacao transacao(*nDMConexao());
//   ... writes ...
//   transacao.Confirmar();
namespace nrw {

class TnDMConexao;

class TnTransacao {
public:
  explicit TnTransacao(TnDMConexao &conexao);
  ~TnTransacao();
  TnTransacao(const TnTransacao &) = delete;
  TnTransacao &operator=(const TnTransacao &) = delete;

  void Confirmar();

private:
  TnDMConexao &conexao_;
  bool aberta_ = true;
};

} // namespace nrw
