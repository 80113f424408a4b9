-- Neovim as a client of kestrune-lsp: opens a member of a sample, asks what an editor asks, waits
-- for the diagnostics, edits the buffer and asks again. Everything it is answered goes as JSON to
-- the file $KESTRUNE_NVIM_OUT, which the test compares with kestrune-report.
local server = os.getenv('KESTRUNE_LSP')
local root = os.getenv('KESTRUNE_PROJECT_DIR')
local out = os.getenv('KESTRUNE_NVIM_OUT')
local result = { errors = {} }

local function finish()
  local file = io.open(out, 'w')
  file:write(vim.fn.json_encode(result))
  file:close()
  vim.cmd('qall!')
end

local ok, err = pcall(function()
  vim.o.fileencodings = 'ucs-bom,utf-8,cp932'
  vim.cmd('edit ' .. vim.fn.fnameescape(root .. '/modOrders.bas'))
  local buf = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({
    name = 'kestrune',
    cmd = { server },
    root_dir = root,
    on_error = function(code) table.insert(result.errors, 'client error ' .. tostring(code)) end,
  })
  vim.lsp.buf_attach_client(buf, client_id)
  local client = vim.lsp.get_client_by_id(client_id)
  assert(vim.wait(30000, function() return client.initialized end, 50), 'the server did not initialize')

  -- Line 79 (78 from 0) is "    ok = SaveOrder(Order)": the cursor on SaveOrder.
  local at = { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = 78, character = 12 } }
  local function ask(method, params)
    local answer, why = client.request_sync(method, params, 30000, buf)
    assert(answer and not answer.err, method .. ': ' .. vim.inspect(why or (answer and answer.err)))
    return answer.result
  end
  local function places(locations)
    local list = {}
    for _, l in ipairs(locations or {}) do
      table.insert(list, { file = vim.fn.fnamemodify(vim.uri_to_fname(l.uri), ':t'), line = l.range.start.line })
    end
    return list
  end
  local function references()
    return places(ask('textDocument/references',
      vim.tbl_extend('force', at, { context = { includeDeclaration = false } })))
  end
  local function names(calls, side)
    local list = {}
    for _, c in ipairs(calls or {}) do table.insert(list, c[side].name) end
    return list
  end

  result.definition = places(ask('textDocument/definition', at))
  result.references = references()
  local items = ask('textDocument/prepareCallHierarchy', at)
  result.incoming = names(ask('callHierarchy/incomingCalls', { item = items[1] }), 'from')
  result.outgoing = names(ask('callHierarchy/outgoingCalls', { item = items[1] }), 'to')
  result.hover = ask('textDocument/hover', at).contents.value

  -- The project's diagnostics come by themselves once it is loaded (this member has none yet).
  vim.wait(30000, function() return #vim.diagnostic.get() > 0 end, 50)
  result.diagnostics = {}
  for _, d in ipairs(vim.diagnostic.get()) do table.insert(result.diagnostics, d.message) end

  -- The call taken out, unsaved: SaveOrder loses its caller and turns unused.
  vim.api.nvim_buf_set_lines(buf, 78, 79, false, { '    ok = True' })
  local function unusedNow()
    for _, d in ipairs(vim.diagnostic.get(buf)) do
      if d.message:find('SaveOrder', 1, true) then return true end
    end
    return false
  end
  vim.wait(30000, unusedNow, 50)
  at.position = { line = 16, character = 18 } -- the Function's own name
  result.referencesAfterEdit = references()
  result.incomingAfterEdit = names(ask('callHierarchy/incomingCalls',
    { item = ask('textDocument/prepareCallHierarchy', at)[1] }), 'from')
  result.diagnosticsAfterEdit = {}
  for _, d in ipairs(vim.diagnostic.get(buf)) do table.insert(result.diagnosticsAfterEdit, d.message) end

  client.stop()
  vim.wait(10000, function() return client.is_stopped() end, 50)
end)
if not ok then table.insert(result.errors, tostring(err)) end
finish()
